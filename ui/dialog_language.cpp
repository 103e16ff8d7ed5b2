/*
 * Gives the standard dialogs Qt's own translation. installDialogLanguage chooses the locale, has
 * the folders searched in order and hands the first translator that loads with content to the
 * application. It has to run after the QCoreApplication is created, since without one it returns
 * at once.
 */
#include "ui/dialog_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace kb {

QLocale dialogLanguage(const QLocale& user) {
    // A Japanese locale is passed on whole, so its own territory takes part in the file name
    // lookup.
    if (user.language() == QLocale::Japanese) return user;
    return QLocale(QLocale::Japanese, QLocale::Japan);
}

QStringList qtTranslationFolders() {
    QStringList folders;
    // applicationDirPath needs an application object; without one only Qt's own folder is listed.
    if (QCoreApplication::instance())
        folders << QDir(QCoreApplication::applicationDirPath())
                       .filePath(QStringLiteral("translations"));
    folders << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    folders.removeDuplicates();
    return folders;
}

std::unique_ptr<QTranslator> loadQtTranslation(const QLocale& language,
                                               const QStringList& folders) {
    for (const QString& folder : folders) {
        auto translator = std::make_unique<QTranslator>();
        // qtbase_ja_JP.qm, then qtbase_ja.qm, and so on down the locale's names.
        if (translator->load(language, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
            !translator->isEmpty())
            return translator;
    }
    return nullptr;
}

void installDialogLanguage() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    std::unique_ptr<QTranslator> translator =
        loadQtTranslation(dialogLanguage(QLocale::system()), qtTranslationFolders());
    if (!translator) return; // Qt's English texts, as before
    // installTranslator takes no ownership, so the application becomes the parent that deletes the
    // translator, and release() keeps the unique_ptr from deleting it on return.
    translator->setParent(app);
    QCoreApplication::installTranslator(translator.release());
}

} // namespace kb
