# Debian packages, sourced by the scripts beside this file.
BUILD_PACKAGES=(build-essential cmake qt6-base-dev qt6-svg-dev libgl-dev fonts-liberation)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}")
BENCH_PACKAGES=("${BUILD_PACKAGES[@]}" libbenchmark-dev)
