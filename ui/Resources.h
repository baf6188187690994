#pragma once

// The images live in this static library; whatever shows them calls this
// first, which also keeps the linker from dropping them.
void UseResources();
