#pragma once
// Lets a window that works for a long time on its own thread keep
// answering the system (painting, timers, messages of other programs).
namespace win {

// Dispatches what is waiting in the thread's queue. Of the user's input only
// what cannot start a command gets through: the window's frame (moving,
// minimising, its close box), Alt+F4 and Alt+Space, and Escape, which goes
// to the dialog as its cancel command. Clicks and other keys are dropped.
void DispatchPendingMessages();

}  // namespace win
