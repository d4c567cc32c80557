#pragma once

// The two parts of the cuvette in their own units (x to the right, y downward):
// the empty glass above, and below it the part that holds the light-blue solution.

#include "controls.h"

namespace photometer::ui::art {

// A two-point brace list alone would also match QRectF(QPointF, QPointF): the
// lines of two points name their list type.

inline LineArt cuvetteEmpty()
{
    return {QSizeF(121, 121),
            {},
            {{QPolygonF({{31, 1}, {1, 31}, {1, 120}, {90, 120}, {120, 90}, {120, 1}}), true},
             {QPolygonF({{1, 31}, {90, 31}, {120, 1}}), false},
             {QPolygonF(QList<QPointF>{{90, 31}, {90, 120}}), false}},
            3};
}

inline LineArt cuvetteFilled()
{
    const QPolygonF outline({{31, 1}, {1, 31}, {1, 208}, {90, 208}, {120, 179}, {120, 1}});
    return {QSizeF(121, 209),
            {{outline, QColor(0, 204, 255)},
             {QPolygonF({{1, 31}, {90, 31}, {120, 1}, {31, 1}}), QColor(50, 214, 255)},
             {QPolygonF({{90, 31}, {120, 1}, {120, 179}, {90, 208}}), QColor(0, 164, 205)}},
            {{outline, true},
             {QPolygonF({{1, 31}, {90, 31}, {120, 1}}), false},
             {QPolygonF(QList<QPointF>{{90, 31}, {90, 208}}), false}},
            3};
}

} // namespace photometer::ui::art
