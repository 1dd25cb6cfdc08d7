# Sourced by run.sh and test.sh: installs the Debian packages the project needs when any is
# missing (directly as root, otherwise prints the one command to run and stops).
# Prints each of the given packages that is not installed, one a line.
quorvane_missing_packages() {
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            echo "$pkg"
        fi
    done
}

quorvane_ensure_packages() {
    local missing
    mapfile -t missing < <(quorvane_missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q && apt-get install -y -q --no-install-recommends "${missing[@]}"
    else
        echo "Quorvane needs these Debian packages. Run:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
}

# Installs what it can of packages that only add something (as root; otherwise nothing), and
# never stops the caller: what is missing is then left out.
quorvane_optional_packages() {
    local missing
    mapfile -t missing < <(quorvane_missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing (optional): ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        { apt-get update -q && apt-get install -y -q --no-install-recommends "${missing[@]}"; } ||
            echo "Could not install ${missing[*]}; going on without them."
    fi
    return 0
}

# qt6-l10n-tools has lupdate, which makes the translators' template; qt6-tools-dev has the CMake
# package that finds it (Qt6LinguistTools). The probe worker links FFmpeg's libraries (libswscale
# scales its thumbnails). quorvane-cli --hosts runs its jobs through GNU Parallel over ssh, which
# copies files by rsync.
QUORVANE_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev ffmpeg qt6-l10n-tools qt6-tools-dev
    pkg-config libavformat-dev libavcodec-dev libavutil-dev libswscale-dev parallel openssh-client rsync)
# clang with its libFuzzer runtime: the fuzzing harnesses of tests/fuzz.
QUORVANE_FUZZ_PACKAGES=(clang)
# The tests, with the checkers of the desktop entry, metainfo, manual pages and zsh completion,
# a fixed-width font for the video information window, and an ssh server on 127.0.0.1 for the
# tests of quorvane-cli --hosts.
QUORVANE_TEST_PACKAGES=(libgtest-dev qt6-qpa-plugins desktop-file-utils appstream groff-base zsh dbus-daemon
    fonts-dejavu-core openssh-server)
# cpack -G DEB: dpkg-shlibdeps finds the package's library dependencies, file finds its programs.
QUORVANE_PACKAGE_PACKAGES=(dpkg-dev file)
