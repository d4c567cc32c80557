# Debian packages, sourced by the scripts beside this file. Each script
# installs the list of what it calls itself, so that it also runs alone.
# qt6-translations-l10n: Qt's own texts in Russian, built into the program;
# libxcb1-dev: the program asks again for a window a starting window manager lost;
# qt6-multimedia-dev: the graph's sound, in a module loaded only when it plays;
# fonts-dejavu-core: the signs Liberation lacks, such as the ₀ of b₀.
BUILD_PACKAGES=(build-essential cmake qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev
    libxcb1-dev fonts-liberation fonts-dejavu-core qt6-multimedia-dev)
# dpkg-dev (dpkg-shlibdeps) and lintian make and check the Debian package.
PACKAGE_PACKAGES=("${BUILD_PACKAGES[@]}" dpkg-dev lintian)
# A private X server with a window manager: xprop and xwininfo (x11-utils) see
# the window manager arrive and frame a window, xdotool finds the program's.
X_PACKAGES=(xvfb openbox x11-utils xdotool)
# The window tests under each desktop's platform theme, with an accessibility bus.
MATRIX_PACKAGES=("${X_PACKAGES[@]}" dbus at-spi2-core qt6-gtk-platformtheme)
# The screen reader check runs Orca with its speech server, in Russian
# (locales: the check generates ru_RU.UTF-8); xmodmap (x11-xserver-utils) puts
# Russian letters on keys, xclip reads what Ctrl+C put on the clipboard.
ORCA_PACKAGES=("${X_PACKAGES[@]}" orca at-spi2-core dbus x11-xserver-utils xclip locales)
# The clean rooms: a pristine root, a clone of the project, and an X server
# for the run command's window.
CLEAN_ROOM_PACKAGES=(debootstrap git xvfb xdotool)
# Google Benchmark; Xvfb for the start-up measurement (xcb comes with the build);
# a private PulseAudio (pulseaudio) and its pactl and parec (pulseaudio-utils)
# for the sound's start.
BENCH_PACKAGES=("${BUILD_PACKAGES[@]}" libbenchmark-dev pkg-config xvfb pulseaudio
    pulseaudio-utils)
# The tests add clang and its runtime (the whole tree, and the libFuzzer
# target), what the benchmarks build with, the validators of the installed
# desktop entry and metainfo, man-db for the manual page, pdftotext to read a
# printed protocol back, and GNU time for the memory of the run command's build.
TEST_PACKAGES=("${PACKAGE_PACKAGES[@]}" "${MATRIX_PACKAGES[@]}" "${ORCA_PACKAGES[@]}"
    "${CLEAN_ROOM_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" clang libclang-rt-dev
    desktop-file-utils appstream man-db poppler-utils time)
