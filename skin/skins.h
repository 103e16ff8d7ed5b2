#pragma once

#include <QString>

class QWidget;

namespace kb {

class Module1;

// Fill the bar's seven picture slots in order (background, Image1, Picture1, Image2, Image3,
// Picture2, Image4), each load on its own: a load that fails leaves its slot as it was. The
// first slot reached creates the bar, hidden, when it does not exist yet.
// ApplySkin appends each file name directly to `folder`, adding no separator.
void ApplySkin(Module1& app, const QString& folder);
void ApplyBuiltInSkin(Module1& app);

// The path with the platform's separator appended unless it already ends in one.
QString Addyenmark(const QString& path);

// The two labels of the settings dialog that show a skin folder's state.
class SkinInfoView {
public:
    virtual ~SkinInfoView() = default;
    virtual void setLabel9(const QString& text) = 0;
    virtual QString label9() const = 0;
    virtual void setLabel14(const QString& text) = 0;
    virtual QWidget* window() = 0;
};

// Counts the folder's missing bitmaps, or shows its name and author.
void CheckSkinFolder(Module1& app, const QString& folder, SkinInfoView& view);
// The message box with the folder's skin information.
void ShowSkinInfo(Module1& app, const QString& folder, SkinInfoView& view);

} // namespace kb
