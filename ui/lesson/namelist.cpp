#include "namelist.h"

#include <QStringDecoder>

namespace photometer::ui {

QString decodedNameFile(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows1251("windows-1251");
    return windows1251(bytes);
}

} // namespace photometer::ui
