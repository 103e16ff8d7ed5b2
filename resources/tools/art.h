#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace kbart {

// One file the program's resources hold, as the generator writes it.
struct ResourceFile {
    QString path; // relative to the resources folder
    QByteArray bytes;
};

// Every generated resource file, drawn from scratch: the same bytes on every run.
QList<ResourceFile> generateResources();

} // namespace kbart
