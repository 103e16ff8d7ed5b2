#pragma once

#include <QLocale>
#include <QStringList>

#include <memory>

class QTranslator;

namespace kb {

// The language of the texts Qt itself puts in the standard dialogs (the file, folder and
// colour dialogs' titles, labels and buttons): the user's when that is Japanese, Japanese
// otherwise, since every text of the program's own is Japanese and one window is never to
// mix the two.
QLocale dialogLanguage(const QLocale& user);

// Where Qt's translations are looked for, in this order: `translations/` beside the program
// (where a build that brings its own Qt puts them), then Qt's own folder.
QStringList qtTranslationFolders();

// Qt's translation for `language` from the first of `folders` that has one; null when none
// has.
std::unique_ptr<QTranslator> loadQtTranslation(const QLocale& language, const QStringList& folders);

// Installs Qt's translation for the dialogs into the application, when one is found.
void installDialogLanguage();

} // namespace kb
