#include "platform/linux/program_path_linux.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace kb {

QString findExecutableOnPath(const QString& program) {
    if (program.isEmpty()) return {};
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

} // namespace kb
