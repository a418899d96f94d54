#!/bin/sh
# Installs what the fuzzing build needs beyond the normal one: clang and its libFuzzer runtime
# (Debian's libclang-rt-<version>-dev), only when missing.
set -eu

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

has_libfuzzer() {
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' |
        clang++ -x c++ -fsanitize=fuzzer - -o /dev/null >/dev/null 2>&1
}

if ! command -v clang++ >/dev/null 2>&1; then
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends clang
fi
if ! has_libfuzzer; then
    version=$(clang++ -dumpversion | cut -d. -f1)
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "libclang-rt-$version-dev"
fi
has_libfuzzer || { echo "clang cannot link libFuzzer programs" >&2; exit 1; }
