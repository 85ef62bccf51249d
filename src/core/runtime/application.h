// What the engine may ask of the host program: its queue of host events, its frame timer and its
// message loop. The host implements these; the Device and GameApp reach it through them, so that
// nothing in the engine includes a header of the host.
#pragma once

#include <cstdint>

// The queue of host events that the host hands to GameApp once per tick.
class EventQueue {
public:
    virtual ~EventQueue() = default;
    // Appends one event; a full queue drops it.
    virtual void push(std::uint32_t code, std::int32_t a, std::int32_t b) = 0;
};

// The one host application. Constructing it makes it the current application; destroying it
// clears that again.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The current application, or null outside the host's lifetime (tests, tools).
    static Application* current();

    // Runs the program to its end; 0 after a normal end, 1 when start-up failed.
    virtual int run() = 0;
    // Ends the message loop once the current message has been handled.
    virtual void quit() = 0;
    // The pause between the end of one frame and the start of the next; used from the next arming
    // of the frame timer on.
    virtual void setTickPeriod(std::int32_t ms) = 0;
    // False while another window has the screen or a call is coming in: frames run undrawn.
    virtual bool isForeground() const = 0;
    virtual EventQueue& events() = 0;
};
