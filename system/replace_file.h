#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace kb {

// Puts `bytes` in place of the file at `path` in one step: they go to a new file beside it
// (named "<file>.XXXXXX"), reach the disk, and the new file is renamed over the old, so a
// crash at any moment leaves the old file or the new one, never a mix. The new file is
// readable by its owner alone until it takes the old one's mode; the folder is synced after. A link
// is followed and the file it leads to replaced, with its permissions kept. Anything but a regular
// file (or a missing one, which is created) is refused and left as it is: a device, a FIFO or a
// folder named by the path is never replaced. Returns whether it worked, and if not, why in
// `error`.
bool replaceRegularFile(const QString& path, const QByteArray& bytes, QString* error);

// A new name for the file the bytes go to first: "<file>.~kb", eleven random lower-case
// letters and digits, and one more that they determine. No person names a file so, and what a
// killed save left is told by it from a user's own "<file>.Backup" or ".Copy01".
QString replaceTemporaryName(const QString& target);
// Whether `fileName` (a name alone, no folder) is one that replaceTemporaryName() could have
// given for `target`.
bool isReplaceTemporaryName(const QString& target, const QString& fileName);
// The file a replace writes: the path itself, or the file a link there leads to, also one not
// made yet; nothing for links that go round in a loop.
std::optional<QString> replaceTarget(const QString& path);

} // namespace kb
