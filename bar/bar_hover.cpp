#include "launcher_bar.h"

#include "../core/module1.h"

namespace kb {

void Form1::MainbtnMouseMove(int) {}
void Form1::BackgroundMouseMove() {}

} // namespace kb
