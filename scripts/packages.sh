# Debian packages, sourced by the scripts beside this file.
# qt6-translations-l10n: Qt's own texts in Russian, built into the program.
BUILD_PACKAGES=(build-essential cmake qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev
    fonts-liberation)
# The tests add clang and its runtime for the libFuzzer target, and the
# validators of the installed desktop entry and metainfo.
# dpkg-dev (dpkg-shlibdeps) and lintian make and check the Debian package;
# man-db checks the manual page.
PACKAGE_PACKAGES=("${BUILD_PACKAGES[@]}" dpkg-dev lintian)
# The screen reader check runs Orca with its speech server on a private X
# server with a window manager.
ORCA_PACKAGES=(orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng at-spi2-core dbus
    xvfb xdotool x11-xkb-utils openbox)
TEST_PACKAGES=("${PACKAGE_PACKAGES[@]}" clang libclang-rt-14-dev desktop-file-utils appstream
    man-db "${ORCA_PACKAGES[@]}")
# Google Benchmark; Xvfb and xcb for the start-up measurement.
BENCH_PACKAGES=("${BUILD_PACKAGES[@]}" libbenchmark-dev pkg-config libxcb1-dev xvfb)
