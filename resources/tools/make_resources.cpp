// Writes the program's pictures into the resources folder, or with --check compares the
// committed files with what it would write. Run through the build: `cmake --build build
// --target kb_resources` regenerates them.
#include "art.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
    const bool check = argc == 3 && QByteArray(argv[1]) == "--check";
    if (!(argc == 2 || check)) {
        std::fprintf(stderr, "usage: make_resources [--check] RESOURCES_FOLDER\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[argc - 1]));
    int mismatches = 0;
    for (const kbart::ResourceFile& file : kbart::generateResources()) {
        const QString path = root.filePath(file.path);
        QFile f(path);
        if (check) {
            if (!f.open(QIODevice::ReadOnly) || f.readAll() != file.bytes) {
                std::fprintf(stderr, "differs from the generator's output: %s\n",
                             qPrintable(file.path));
                ++mismatches;
            }
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(file.bytes) != file.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return mismatches == 0 ? 0 : 1;
}
