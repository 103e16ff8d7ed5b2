#include "platform/start_up_memory.h"

#include <malloc.h>

namespace kb {

// The system itself reads and draws the fonts here, so only the heap has pages to give back.
void releaseStartUpMemory() {
    _heapmin();
}

} // namespace kb
