#pragma once
// SdlThread: which thread may call SDL. SDL's video and event functions must not run on two threads
// at once. While the window opens on a start-up thread, the thread that started it (the main one,
// which meanwhile enters the first scene into the tree) lends SDL to it: the start-up thread gives
// it back once it is done with SDL, and until then the main thread's SDL code waits or puts its
// call off. Every entry into SDL code is checked; a call made while SDL is lent out is counted and
// reported once.
namespace engine {

class SdlThread {
public:
    // The calling thread lends SDL to a thread it is about to start.
    static void lend();
    // The borrowing thread, done with SDL (it makes no SDL call after this).
    static void give_back();
    // Whether the calling thread may call SDL now.
    static bool may_call();
    // Waits until the calling thread may call SDL (at once unless it lent SDL out).
    static void wait();
    // At every entry into SDL code.
    static void check(const char* where);
    // Calls made so far while SDL was lent out (tests).
    static int misuses();
};

}  // namespace engine
