# Debian packages, sourced by the scripts beside this file.
BUILD_PACKAGES=(build-essential cmake qt6-base-dev qt6-svg-dev libgl-dev fonts-liberation)
# clang and its runtime for the libFuzzer target.
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev)
# Google Benchmark; Xvfb and xcb for the start-up measurement.
BENCH_PACKAGES=("${BUILD_PACKAGES[@]}" libbenchmark-dev pkg-config libxcb1-dev xvfb)
