/*
 * Every call goes back to the store for each of the three settings, so the polling tick and the
 * desktop shortcut interpret the combination alike.
 */
#include "hotkey/hotkey_setting.h"

#include "app/module1.h"
#include "base/store_schema.h"
#include "base/value_conv.h"

namespace kb {

HotkeySetting ReadHotkeySetting(Module1& app) {
    HotkeySetting s;
    s.useCtrl = strictInt16(app.ReadSetting(schema::kSettings, schema::kUseCtrlKey,
                                            schema::kDefaultUseCtrlKey))
                    .value_or(0);
    s.key = app.ReadSetting(schema::kSettings, schema::kKey, schema::kDefaultKey);
    // Derived from the text just read, so the key must be set first.
    s.keyCode = characterCode(s.key).value_or(0);
    s.functionKey = strictInt16(app.ReadSetting(schema::kSettings, schema::kFunctionKey,
                                                schema::kDefaultFunctionKey))
                        .value_or(0);
    return s;
}

} // namespace kb
