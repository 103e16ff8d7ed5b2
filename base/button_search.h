#pragma once

#include <QList>
#include <QString>

namespace kb {

class SettingsStore;

// A launch button among all pages: page 1 to 20, index 0 to 39 on the page.
struct ButtonPlace {
    int page = 1;
    int index = 0;
    friend bool operator==(const ButtonPlace&, const ButtonPlace&) = default;
};

// The form in which a typed text and a name are compared: compatibility forms as their plain
// ones (full-width Latin and digits as half-width, half-width katakana as full-width, with
// their sound marks joined), case folded character by character, hiragana as katakana.
QString searchFolded(const QString& text);

// The configured buttons of all pages whose names contain `text` in that form, in the order a
// search visits them: the names that start with it, from `origin` onwards (origin itself
// first), button after button and page after page, wrapping round; then, in the same order,
// the names that only contain it. Every name is read from the store at this call. An empty
// text finds nothing.
QList<ButtonPlace> findButtons(SettingsStore& store, const QString& text, ButtonPlace origin);

} // namespace kb
