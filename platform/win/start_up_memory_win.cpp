#include "platform/start_up_memory.h"

#include <malloc.h>

namespace kb {

// Qt draws text here through the system's font services, not through a FreeType of its own
// that maps the font files, so only the heap has pages to give back.
void releaseStartUpMemory() {
    _heapmin();
}

} // namespace kb
