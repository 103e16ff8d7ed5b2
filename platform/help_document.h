#pragma once

#include <QString>
#include <QStringList>

namespace kb {

// Where the program's own help document is looked for, first match wins, for a program in
// `programDir`: `installed` (the contents page's place relative to that folder, which each
// system's package decides) and, for a program still in its build tree (and only there), the
// source tree's docs/help/. An installed copy never depends on where it was built.
QStringList helpDocumentCandidates(const QString& programDir, const QString& installed);

// The absolute path of the document to open: `file` when it is given and is a file, else the
// first of `candidates` that is one; empty when there is none.
QString findHelpDocument(const QString& file, const QStringList& candidates);

} // namespace kb
