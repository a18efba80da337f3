// What the pool needs of its window in the window kit above this library:
// the text typed into the identifier screen's pane, handed to the screen
// before the pool reads the screen back, so that edits not yet left count
// before the next command, view or estimation.
#pragma once

class Pool;

struct PoolWindowAccess {
    // Copies what the user typed into the pane of the pool's open screen
    // into that screen; nothing when the pool's window shows no pane of it.
    void (*TakeScreenEdits)(Pool& pool) = nullptr;
};
void RegisterPoolWindowAccess(const PoolWindowAccess& access);
const PoolWindowAccess& GetPoolWindowAccess();
