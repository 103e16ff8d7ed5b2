#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <optional>

namespace kb {

// Why a path gave no regular file to read.
enum class FileRefusal {
    None,
    Missing,    // nothing by that name (or a link leading nowhere)
    NotRegular, // a folder, FIFO, device or socket
    Unreadable, // permissions, a parent that is no folder, and the like
};

// A regular file opened for reading, so that a FIFO, a device or a socket named by the path
// can never block: the path is opened without waiting and what was opened is then examined,
// leaving no moment in which it could be swapped between a check and the open. Links are
// followed. Gives no file, and the reason in `why`, for anything else. Every file the program
// reads from outside is opened here.
std::unique_ptr<QFile> openRegularFileDevice(const QString& path, FileRefusal* why = nullptr);

} // namespace kb
