# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build needs, once; sourced by run.sh and test.sh.
quendo_packages=(cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev qt6-translations-l10n
    libx11-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-xkb-utils poppler-utils
    desktop-file-utils appstream libxml2-utils man-db mandoc lintian bash-completion dpkg-dev file
    python3 pkg-config libuchardet-dev locales qt6-tools-dev qt6-l10n-tools
    at-spi2-core dbus-daemon libglib2.0-bin xdg-utils shared-mime-info)

quendo_install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

quendo_install_missing "${quendo_packages[@]}"

# The tests compare the built-in Russian order with the live ru_RU.UTF-8 locale.
quendo_generate_russian_locale() {
    locale -a 2>/dev/null | grep -ix 'ru_RU\.utf-\?8' >/dev/null && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Generating the ru_RU.UTF-8 locale"
    "${sudo[@]}" sed -i 's/^# *\(ru_RU\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -qx 'ru_RU.UTF-8 UTF-8' /etc/locale.gen ||
        echo 'ru_RU.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo[@]}" locale-gen
}

quendo_generate_russian_locale
