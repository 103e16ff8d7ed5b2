#include "skins.h"

#include "../core/module1.h"

namespace kb {

void ApplySkin(Module1&, const QString&) {}
void ApplyBuiltInSkin(Module1&) {}
QString Addyenmark(const QString& path) { return path; }
void CheckSkinFolder(Module1&, const QString&, SkinInfoView&) {}
void ShowSkinInfo(Module1&, const QString&, SkinInfoView&) {}

} // namespace kb
