#pragma once
// The entry point every fuzz target defines: called once per input, with bytes that
// may be anything. libFuzzer calls it in a fuzzing build; ReplayMain.cpp calls it
// for each file of a committed corpus in the normal builds.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
