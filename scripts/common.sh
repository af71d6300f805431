# Shared by run.sh and test.sh: the Debian packages the program needs, installed when missing,
# and the build. Sourced, not run.

MZCF_PACKAGES_BUILD="build-essential cmake ninja-build pkg-config qt6-base-dev qt6-qpa-plugins \
libqt6sql6-sqlite libqt6sql6-odbc unixodbc unixodbc-dev libsqlite3-dev libsqliteodbc odbc-postgresql tdsodbc \
fonts-arphic-uming fonts-wqy-microhei adwaita-icon-theme qt6-translations-l10n libfreexl-dev libzip-dev libicu-dev"
MZCF_PACKAGES_TEST="libgtest-dev libbenchmark-dev postgresql-15 postgresql-common cups-daemon cups-client poppler-utils gnumeric \
clang-14 libclang-rt-14-dev dpkg-dev lintian desktop-file-utils appstream file"

mzcf_install_missing() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Registers Debian's SQLite ODBC driver under the name the program's data source uses.
mzcf_register_sqlite_driver() {
    if ! odbcinst -q -d -n SQLite3 >/dev/null 2>&1; then
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        printf '[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\nSetup=libsqlite3odbc.so\n' \
            | $sudo odbcinst -i -d -r >/dev/null
    fi
}

mzcf_build() {
    local build_dir="$1"; shift
    cmake -S "$MZCF_SOURCE" -B "$build_dir" -G Ninja "$@" >/dev/null
    cmake --build "$build_dir" -j "$(nproc)"
}
