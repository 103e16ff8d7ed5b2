#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QWidget;

namespace kb {

// The platform's common dialogs, each modal over `owner`.
// - openFile: `filter` in the "description|pattern|description|pattern" form, the first entry
//   selected. Gives the chosen file's full path, or nothing when cancelled.
// - browseFolder: starts at the top of the user's namespace (the desktop on Windows, the
//   home folder here); gives the chosen folder's path as the
//   browser gives it (no trailing separator except at a root), or the empty text when
//   cancelled or when the chosen item has no file-system path.
// - chooseColour: opens with `initial` (0xBBGGRR) selected. Gives the chosen colour, or nothing
//   when cancelled.
class CommonDialogs {
public:
    virtual ~CommonDialogs() = default;
    virtual std::optional<QString> openFile(QWidget* owner, const QString& filter) = 0;
    virtual QString browseFolder(QWidget* owner, const QString& title) = 0;
    virtual std::optional<std::uint32_t> chooseColour(QWidget* owner, std::uint32_t initial) = 0;
};

} // namespace kb
