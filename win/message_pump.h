#pragma once
// Lets a window that works for a long time on its own thread keep
// answering the system (painting, timers, messages of other programs).
namespace win {

// Dispatches what is waiting in the thread's queue, except keyboard and
// mouse input, which is dropped: no new command may start meanwhile.
void DispatchPendingMessages();

}  // namespace win
