#pragma once

namespace kb {

// Gives back what the start-up needed once and the running bar does not: heap pages freed
// since, and the pages of font files that came into the program while each face was first
// measured (the hinter reads a sample of every script's glyphs once and keeps only its
// figures; later text maps in only the glyphs it draws). The files' pages stay in the
// system's cache, so nothing is read from the disk again. Call it once, when the start-up is
// over.
void releaseStartUpMemory();

} // namespace kb
