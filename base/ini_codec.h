#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>

namespace kb::ini {

// The INI dialect QSettings reads and writes, parsed and written in memory, so that files
// written by earlier versions read the same and files written here read the same there.
//
// Sections map their keys to text; the keys of no section (QSettings' "General") live in the
// section named by the empty text. A key holding '/' below a section is what QSettings makes of
// a file's nested groups; it is kept as it reads.
using Keys = QMap<QString, QString>;
using Sections = QMap<QString, Keys>;

struct Parsed {
    Sections sections;
    // False when a line is neither a section, a key with '=', a comment nor blank, or a
    // section header has no ']': the file holds text a rewrite would drop.
    bool ok = true;
};

// `utf8` without a byte-order mark. A value QSettings reads as a list (a bare comma) reads
// as its items joined by commas.
Parsed parse(QByteArrayView utf8);

// The file QSettings writes for these sections, byte for byte: sections and keys in order,
// a blank line between sections, "\n" line ends.
QByteArray serialize(const Sections& sections);

} // namespace kb::ini
