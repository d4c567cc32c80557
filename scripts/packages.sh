# Debian packages, sourced by the scripts beside this file.
# qt6-translations-l10n: Qt's own texts in Russian, built into the program;
# libxcb1-dev: the program asks again for a window a starting window manager lost.
BUILD_PACKAGES=(build-essential cmake qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev
    libxcb1-dev fonts-liberation)
# dpkg-dev (dpkg-shlibdeps) and lintian make and check the Debian package.
PACKAGE_PACKAGES=("${BUILD_PACKAGES[@]}" dpkg-dev lintian)
# The screen reader check runs Orca with its speech server on a private X
# server with a window manager; xprop sees the window manager arrive, xmodmap
# puts a Russian letter on a key.
ORCA_PACKAGES=(orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng at-spi2-core dbus
    xvfb xdotool x11-utils x11-xserver-utils openbox)
# Google Benchmark; Xvfb and xcb for the start-up measurement.
BENCH_PACKAGES=("${BUILD_PACKAGES[@]}" libbenchmark-dev pkg-config libxcb1-dev xvfb)
# The tests add clang and its runtime (the whole tree, and the libFuzzer
# target), what the benchmarks build with, the validators of the installed
# desktop entry and metainfo, man-db for the manual page, the GTK 3 platform
# theme for the desktop matrix, debootstrap for the clean rooms, and pdftotext
# to read a printed protocol back.
TEST_PACKAGES=("${PACKAGE_PACKAGES[@]}" "${ORCA_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" clang
    libclang-rt-14-dev desktop-file-utils appstream man-db qt6-gtk-platformtheme debootstrap
    poppler-utils)
