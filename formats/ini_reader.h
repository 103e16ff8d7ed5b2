#pragma once

#include <QByteArray>
#include <QString>

namespace kb {

// Reading one value out of a skin information file, with the rules the files were written
// for: section and key names match without regard to case, the value is what follows the
// first '=' of the key's line with blanks trimmed at both ends and one pair of enclosing
// quotation marks removed, cut to at most kMaxProfileValueBytes bytes (never inside a
// character). Only the first section of a name is read; LF, CR LF and a lone CR end a line.
// The bytes are code page 932 unless the file is valid UTF-8 (a byte-order mark is allowed
// and skipped). Anything missing gives the empty text.
constexpr int kMaxProfileValueBytes = 254;
// Reading stops after this many bytes of a file; a line cut there is dropped.
constexpr qint64 kMaxProfileFileBytes = 1024 * 1024;

QString profileValue(const QByteArray& content, const QString& section, const QString& key);
// The same from a file; only a regular file is read.
QString readProfileValue(const QString& file, const QString& section, const QString& key);

} // namespace kb
