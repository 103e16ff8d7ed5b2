#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QStringView>

#include <functional>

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
// as its items joined by commas. U+FEFF anywhere in it is a character like any other.
Parsed parse(QByteArrayView utf8);

// The same, each value handed to `take` in the order of the file with its section and key
// (a later one of the same section and key replaces the earlier); returns Parsed::ok.
using ValueSink = std::function<void(QStringView section, QStringView key, QStringView value)>;
bool parseEach(QByteArrayView utf8, const ValueSink& take);

// The file QSettings writes for these sections, byte for byte: sections and keys in order,
// a blank line between sections, "\n" line ends. Where QSettings' own file would not read back
// the same (a key ending in '/', U+FEFF, a lone surrogate) it is written so that both QSettings
// and parse() read exactly the text given.
QByteArray serialize(const Sections& sections);

// serialize() a piece at a time: sections, and the keys of each, in the order they are given.
class Writer {
public:
    void section(QStringView name);
    void value(QStringView key, QStringView text);
    QByteArray take() { return std::move(out_); }

private:
    QByteArray out_;
    bool first_ = true;
};

} // namespace kb::ini
