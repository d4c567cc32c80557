#pragma once

// A class's list of names as a text file, saved by whatever editor the school has.

#include <QByteArrayView>
#include <QString>

namespace photometer::ui {

// The file's bytes as text: UTF-8 (a byte-order mark dropped) where they are
// valid UTF-8, and otherwise Windows-1251, the code page of the region's
// Windows editors.
QString decodedNameFile(QByteArrayView bytes);

} // namespace photometer::ui
