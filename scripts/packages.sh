# shellcheck shell=bash
# Sourced by scripts/test, scripts/run, scripts/screens, scripts/bench and
# scripts/fuzz: the Debian packages the build needs, the one function that
# installs those that are missing, the one that keeps the compiler cache
# writable, the one build of what a desktop run needs, and the refusal of a
# wrong command line.

K4_BUILD_PACKAGES=(cmake ninja-build g++ ccache qtbase5-dev libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
    libcups2-dev fonts-dejavu-core locales
    # the test builds' linker, and the moc step's script
    mold python3
    # the display scheme's fonts, copied into <build>/data/fonts, and
    # Qt's MNG reader for its animations
    fonts-dejavu-extra fonts-wqy-microhei qt5-image-formats-plugins
    # the PDF reader that checks the reports the printer service writes
    poppler-utils
    # keyrelay: kernel headers (with kbuild and the kernel's compiler), and
    # what its test guest needs
    linux-headers-amd64 qemu-system-x86 busybox-static cpio)

# A path given to a script (an option, BUILD_DIR), taken from the caller's
# folder when relative: each script notes that folder in "caller" before it
# moves to the checkout.
k4_from_caller() { # path
    case "$1" in
    /*) printf '%s\n' "$1" ;;
    *) printf '%s/%s\n' "$caller" "$1" ;;
    esac
}

# A call the script refuses: what is wrong, then the script's usage (its
# function usage), on standard error; status 2. (--help prints the usage on
# standard output with status 0.)
k4_refuse() { # what is wrong
    echo "scripts/${0##*/}: $1" >&2
    usage >&2
    exit 2
}

# Refuses an option whose value (the argument after it) is missing or starts
# with '-': that is a mistyped option, never a file, folder or setting.
k4_check_option_value() { # option, the arguments after it
    [ $# -ge 2 ] && [ -n "$2" ] || k4_refuse "$1 needs a value"
    [[ $2 != -* ]] || k4_refuse "$1 needs a value, not the option $2"
}

# What compares two result files of scripts/bench: Google Benchmark's
# compare.py and the SciPy it imports (Debian's package names neither).
# The build does not need them; scripts/bench installs them.
K4_BENCH_PACKAGES=(libbenchmark-tools python3-scipy)

# Installs every package named that is not installed yet (with sudo unless
# run as root).
k4_install_packages() { # package...
    local missing=() p sudo=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing: ${missing[*]}"
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Installs every package of K4_BUILD_PACKAGES that is not installed yet.
k4_install_build_packages() {
    k4_install_packages "${K4_BUILD_PACKAGES[@]}"
}

# ccache ends every compilation with an error when it cannot write its cache
# (a read-only home, say): the cache then lives in the build folder.
k4_use_writable_ccache() { # build folder
    local dir
    dir=$(ccache --get-config cache_dir 2>/dev/null || true)
    if [ -z "$dir" ] || ! mkdir -p "$dir" 2>/dev/null || [ ! -w "$dir" ]; then
        export CCACHE_DIR=$(cd "$1" && pwd)/ccache
        echo "ccache cannot write ${dir:-its cache}: the cache is $CCACHE_DIR"
    fi
}

# Installs the missing packages, configures the product configuration in the
# build folder and builds there, through the compiler cache scripts/test
# uses, only what a desktop run needs (the target k4desktop) and the targets
# named after the folder. The test programs are most of the build and a run
# starts none of them. JOBS sets the parallelism.
k4_build_desktop() { # build folder, more targets
    local build=$1
    shift
    k4_install_build_packages
    mkdir -p "$build"
    k4_use_writable_ccache "$build"
    cmake -S . -B "$build" -G Ninja \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
    cmake --build "$build" ${JOBS:+-j "$JOBS"} --target k4desktop "$@"
}
