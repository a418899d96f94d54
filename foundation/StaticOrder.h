// The order of the program's static objects. The global strings, the data manager, the display
// state, the application context and the QIF engine live in different libraries (foundation and
// context up to screens), and the language leaves the order of dynamic initialisation between
// translation units open: it would follow the link order, which names the higher libraries first.
// Each of these objects is therefore defined with an initialisation rank, lowest first, so that
// each is built after the ones before it and destroyed before them. Objects with a rank are built
// before every object without one, the platform's own included: their constructors must make
// no platform call.
#pragma once

#define PURSA_STATIC_RANK(rank) __attribute__((init_priority(rank)))

inline constexpr int kStaticRankStrings = 1000;
inline constexpr int kStaticRankDataManager = 1100;
inline constexpr int kStaticRankDisplayState = 1200;
inline constexpr int kStaticRankAppContext = 1300;
inline constexpr int kStaticRankQifEngine = 1400;

// Holds an object that is built among the ranked static objects and never destroyed, for an
// object whose destructor would reach the platform after the exit code has taken it down; the
// program lets go of what such an object holds before it leaves its main function.
template <class T>
union NeverDestroyed {
    NeverDestroyed() : value() {}
    ~NeverDestroyed() {}
    T value;
};
