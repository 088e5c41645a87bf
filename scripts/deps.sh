# Sourced by ./play and ./check: installs the Debian 12 packages the build
# needs, and only those that are missing, so a second run costs nothing.

# What building and running the game needs (./play): Mesa's drivers give the
# window its OpenGL. What ./check needs on top: the test, benchmark, virtual
# display, fuzzing and formatting tools, and the validators of the installed
# desktop files (dpkg-dev for the package's dependencies).
LX_BUILD_PACKAGES="cmake ninja-build g++ pkg-config libsfml-dev libx11-dev libgl1-mesa-dri fonts-dejavu-core"
LX_TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool python3-xlib clang libclang-rt-14-dev clang-format faketime desktop-file-utils appstream dpkg-dev"

lx_missing_packages() {
    local missing="" package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $package"
        fi
    done
    echo "$missing"
}

lx_install_packages() {
    local missing
    missing=$(lx_missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "error: these packages are missing and there is no sudo to install them:$missing" >&2
            return 1
        fi
        sudo="sudo"
    fi
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# Configures and builds a build folder; extra arguments go to cmake. They are
# given on every run, so that they hold in a folder configured otherwise
# before; cmake regenerates only what they change. LX_TARGETS, when set, names
# the only targets to build.
lx_build() {
    local dir="$1"
    shift
    cmake -S "$LX_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    local targets=()
    if [ -n "${LX_TARGETS:-}" ]; then
        # shellcheck disable=SC2206
        targets=(--target $LX_TARGETS)
    fi
    cmake --build "$dir" "${targets[@]}" -- -j"$(nproc)"
}
