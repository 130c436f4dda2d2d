#!/usr/bin/env bats
# shellcheck disable=SC2016 # what stands for gsettings expands by itself
# networksetup's proxies in the settings of a desktop: the real gsettings with the real schemas, and KDE's file. Home and
# session bus are the test's own.

bats_require_minimum_version 1.5.0
# shellcheck source-path=SCRIPTDIR/../../support
source "$BATS_TEST_DIRNAME/../../support/bus.bash"

tool=$VELQ_BUILD/nettools/networksetup
settings=org.gnome.system.proxy

setup()
{
    need unshare nsenter
    make_network
    unset VELQ_UID SUDO_UID PKEXEC_UID XDG_CURRENT_DESKTOP XDG_CONFIG_HOME XDG_STATE_HOME XDG_DATA_DIRS
    export HOME=$here/home GSETTINGS_BACKEND=keyfile
    export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$here/nobody DBUS_SESSION_BUS_ADDRESS=unix:path=$here/nobody
    mkdir "$HOME"
    kept=$HOME/.local/state/velq/proxies
    kio=$HOME/.config/kioslaverc
    service=$("${inside[@]}" "$tool" -listallnetworkservices | sed -n 2p)
    [[ -n $service ]]
}

teardown()
{
    stop_everything
}

need_gnome()
{
    need gsettings
    gsettings get "$settings" mode >/dev/null 2>&1 || skip 'needs gsettings-desktop-schemas'
}

kde()
{
    export XDG_CURRENT_DESKTOP=KDE
    mkdir -p "$HOME/.config"
}

# networksetup FORM WORDS...: for the one service; sets status.
networksetup()
{
    status=0
    "${inside[@]}" "$tool" "$1" "$service" "${@:2}" >"$here/output" 2>"$here/errors" || status=$?
}

changes()
{
    networksetup "$@"
    [[ $status == 0 && ! -s $here/output && ! -s $here/errors ]] || complain "$*: $(cat "$here/errors")"
}

# expect_refusal SENTENCE FORM WORDS...
expect_refusal()
{
    networksetup "${@:2}"
    [[ $status == 1 && ! -s $here/output ]]
    [[ $(<"$here/errors") == "networksetup: $1" ]] || complain "$(cat "$here/errors")"
}

# expect_proxy FORM ENABLED SERVER PORT [AUTHENTICATED]
expect_proxy()
{
    networksetup "$1"
    diff - "$here/output" <<TEXT
Enabled: $2
Server: $3
Port: $4
Authenticated Proxy Enabled: ${5:-0}
TEXT
    [[ $status == 0 && ! -s $here/errors ]]
}

# setting SCHEMA KEY: what the desktop's own tool says.
setting()
{
    gsettings get "$settings$1" "$2"
}

# expect_gnome MODE HTTP HTTPS SOCKS FTP: mode and hosts.
expect_gnome()
{
    local actual
    actual="$(setting '' mode) $(setting .http host) $(setting .https host) $(setting .socks host) $(setting .ftp host)"
    [[ $actual == "'$1' '$2' '$3' '$4' '$5'" ]] || complain "$actual"
}

@test "GNOME: off and on again, each of them" {
    need_gnome
    local get set state kind
    while read -r get set state kind; do
        expect_proxy "$get" No '' 0
        changes "$set" proxy.test 3128
        expect_proxy "$get" Yes proxy.test 3128
        [[ $(setting '' mode) == "'manual'" ]]
        [[ $(setting ".$kind" host) == "'proxy.test'" && $(setting ".$kind" port) == 3128 ]]
        changes "$state" off
        expect_proxy "$get" No proxy.test 3128
        expect_gnome none '' '' '' ''
        changes "$state" on
        expect_proxy "$get" Yes proxy.test 3128
        [[ $(setting '' mode) == "'manual'" && $(setting ".$kind" host) == "'proxy.test'" ]]
        changes "$state" off
    done <<'FORMS'
-getwebproxy -setwebproxy -setwebproxystate http
-getsecurewebproxy -setsecurewebproxy -setsecurewebproxystate https
-getsocksfirewallproxy -setsocksfirewallproxy -setsocksfirewallproxystate socks
-getftpproxy -setftpproxy -setftpproxystate ftp
FORMS
    [[ $(wc -l <"$kept/gnome") == 4 && $(stat -c %a "$kept/gnome" "$kept") == $'600\n700' ]]
}

@test "GNOME: one goes off, the others stay on" {
    need_gnome
    changes -setwebproxy w.test 1
    changes -setsecurewebproxy v.test 2
    changes -setftpproxy '[fd00::1]' 4
    changes -setwebproxystate off
    expect_gnome manual '' v.test '' fd00::1
    expect_proxy -getwebproxy No w.test 1
    expect_proxy -getsecurewebproxy Yes v.test 2
    expect_proxy -getftpproxy Yes fd00::1 4
    changes -setsecurewebproxystate off
    changes -setftpproxystate off
    expect_gnome none '' '' '' ''
    changes -setsecurewebproxystate on
    expect_gnome manual '' v.test '' ''
    expect_proxy -getftpproxy No fd00::1 4
}

@test "GNOME: addresses that are at hand do not come on with another" {
    need_gnome
    gsettings set $settings.http host w.test
    gsettings set $settings.http port 1
    gsettings set $settings.ftp host f.test
    gsettings set $settings.ftp port 2
    expect_proxy -getwebproxy No w.test 1
    changes -setftpproxystate on
    expect_gnome manual '' '' '' f.test
    expect_proxy -getwebproxy No w.test 1
    changes -setwebproxystate on
    expect_gnome manual w.test '' '' f.test
}

@test "GNOME: what is there by other hands" {
    need_gnome
    gsettings set $settings mode manual
    gsettings set $settings.http host 'http://w.test'
    gsettings set $settings.http port 1
    gsettings set $settings.http use-authentication true
    gsettings set $settings.socks host s.test
    expect_proxy -getwebproxy Yes w.test 1 1
    expect_proxy -getsocksfirewallproxy No s.test 0
    changes -setwebproxystate off
    expect_gnome none '' '' s.test ''
    changes -setwebproxystate on
    [[ $(setting .http host) == "'http://w.test'" ]]
}

@test "GNOME: a script that decides is not touched" {
    need_gnome
    gsettings set $settings.http host w.test
    gsettings set $settings autoconfig-url http://pac.test/
    gsettings set $settings mode auto
    expect_proxy -getwebproxy No w.test 8080
    changes -setwebproxystate off
    expect_refusal 'the desktop finds its proxies by itself; set it to manual ones first' -setwebproxystate on
    expect_refusal 'the desktop finds its proxies by itself; set it to manual ones first' -setwebproxy x.test 1
    expect_gnome auto w.test '' '' ''
}

@test "kinds that no desktop has, and one without an address" {
    need_gnome
    local get set state
    while read -r get set state; do
        expect_proxy "$get" No '' 0
        expect_refusal 'the desktop has no setting for such a proxy' "$set" proxy.test 70
        expect_refusal 'the desktop has no setting for such a proxy' "$state" on
    done <<'FORMS'
-getgopherproxy -setgopherproxy -setgopherproxystate
-getstreamingproxy -setstreamingproxy -setstreamingproxystate
FORMS
    expect_refusal 'this proxy has no address yet; set one, and it is switched on' -setwebproxystate on
    changes -setwebproxystate off
    expect_gnome none '' '' '' ''
}

# fake_gsettings SCRIPT: runs before the real one, its words in $@.
fake_gsettings()
{
    mkdir "$here/bin"
    printf '#!/bin/sh\n%s\nexec %s "$@"\n' "$1" "$(command -v gsettings)" >"$here/bin/gsettings"
    chmod +x "$here/bin/gsettings"
    export PATH=$here/bin:$PATH
}

@test "GNOME: settings that do not take the change" {
    need_gnome
    changes -setftpproxy f.test 1
    fake_gsettings '[ "$1" != set ] || exit 0'
    expect_refusal "the desktop's settings have not taken the change" -setftpproxystate off
    expect_gnome manual '' '' '' f.test
}

@test "GNOME: settings of which one is locked are as they were" {
    need_gnome
    gsettings set $settings.http host w.test
    fake_gsettings '[ "$1 $2 $3" != "set org.gnome.system.proxy mode" ] || exit 1'
    expect_refusal 'the desktop does not let its proxies be changed' -setftpproxy f.test 1
    expect_gnome none w.test '' '' ''
    expect_proxy -getwebproxy No w.test 8080
}

@test "without a desktop there are none" {
    export XDG_DATA_DIRS=$here
    expect_proxy -getwebproxy No '' 0
    expect_refusal 'no desktop keeps proxies here' -setwebproxy proxy.test 3128
    expect_refusal 'no desktop keeps proxies here' -setwebproxystate off
    [[ ! -e $HOME/.local && ! -e $HOME/.config ]]
}

@test "which desktop it is" {
    need_gnome
    mkdir -p "$HOME/.config"
    printf '[Proxy Settings]\nProxyType=1\nhttpProxy=http://kde.test 1\n' >"$kio"
    gsettings set $settings.http host gnome.test
    XDG_CURRENT_DESKTOP=KDE expect_proxy -getwebproxy Yes kde.test 1
    XDG_CURRENT_DESKTOP=x:KDE expect_proxy -getwebproxy Yes kde.test 1
    XDG_CURRENT_DESKTOP=ubuntu:GNOME expect_proxy -getwebproxy No gnome.test 8080
    XDG_CURRENT_DESKTOP=NOTKDE expect_proxy -getwebproxy No gnome.test 8080
    expect_proxy -getwebproxy No gnome.test 8080
    XDG_DATA_DIRS=$here expect_proxy -getwebproxy Yes kde.test 1
}

@test "KDE: both ways of writing an address" {
    kde
    cat >"$kio" <<'TEXT'
[Proxy Settings]
ProxyType=1
httpProxy=http://w.test 1
httpsProxy=v.test:2
ftpProxy=http://anna:secret@f.test:3
socksProxy=socks://[fd00::1] 4
TEXT
    expect_proxy -getwebproxy Yes w.test 1
    expect_proxy -getsecurewebproxy Yes v.test 2
    expect_proxy -getftpproxy Yes f.test 3 1
    expect_proxy -getsocksfirewallproxy Yes fd00::1 4
    expect_proxy -getgopherproxy No '' 0
    local type
    for type in 0 2 3 4 x; do
        sed -i "s/^ProxyType=.*/ProxyType=$type/" "$kio"
        expect_proxy -getwebproxy No w.test 1
    done
}

@test "KDE: off and on again, each of them, to the byte" {
    kde
    cat >"$kio" <<'TEXT'
PersistentProxyConnection=false

[$Version]
update_info=a:b

[Proxy Settings]
NoProxyFor=localhost
ProxyType=1
ftpProxy=http://anna:secret@f.test:3
httpProxy=http://w.test 1
httpsProxy=v.test:2
socksProxy=socks://[fd00::1] 4
# the end

[Other]
httpProxy=x
TEXT
    chmod 640 "$kio"
    cp "$kio" "$here/before"
    local pair
    for pair in webproxy:httpProxy securewebproxy:httpsProxy socksfirewallproxy:socksProxy ftpproxy:ftpProxy; do
        changes "-set${pair%:*}state" off
        diff <(sed "/^\[Proxy/,/^# the/s/^${pair#*:}=.*/${pair#*:}=/" "$here/before") "$kio"
        changes "-set${pair%:*}state" on
        cmp "$here/before" "$kio"
    done
    for pair in webproxy securewebproxy socksfirewallproxy ftpproxy; do
        changes "-set${pair}state" off
    done
    diff <(sed -E '/^\[Proxy/,/^# the/{s/(Proxy=).*/\1/; s/^(ProxyType=).*/\10/}' "$here/before") "$kio"
    for pair in webproxy securewebproxy socksfirewallproxy ftpproxy; do
        changes "-set${pair}state" on
    done
    cmp "$here/before" "$kio"
    [[ $(stat -c %a "$kio") == 640 ]]
}

@test "KDE: a file is made, and running programs are told" {
    need dbus-daemon dbus-monitor
    kde
    start_bus session
    DBUS_SESSION_BUS_ADDRESS=$(bus_address session)
    start monitor "${tied[@]}" dbus-monitor --address "$DBUS_SESSION_BUS_ADDRESS" --profile \
        "type='signal',interface='org.kde.KIO.Scheduler'"
    await_line monitor NameAcquired
    changes -setsocksfirewallproxy fd00::1 1080
    diff "$kio" - <<<$'[Proxy Settings]\nProxyType=1\nsocksProxy=socks://[fd00::1] 1080'
    await_line monitor $'/KIO/Scheduler\torg.kde.KIO.Scheduler\treparseSlaveConfiguration'
    [[ $(stat -c %a "$kio") == 600 ]]
}

@test "KDE: a link stays one, and what cannot be read is left alone" {
    kde
    printf '[Proxy Settings]\n' >"$here/elsewhere"
    ln -s "$here/elsewhere" "$kio"
    changes -setwebproxy w.test 1
    [[ -L $kio && $(<"$here/elsewhere") == $'[Proxy Settings]\nProxyType=1\nhttpProxy=http://w.test 1' ]]
    rm "$kio"
    mkdir "$kio"
    networksetup -setwebproxystate off
    [[ $status == 1 && -d $kio && $(<"$here/errors") == "networksetup: $kio: "* ]]
}

@test "many at the same time lose nothing" {
    kde
    local kind
    local -a writers=()
    for kind in webproxy securewebproxy socksfirewallproxy ftpproxy; do
        changes "-set$kind" "$kind.test" 1
    done
    for kind in webproxy securewebproxy socksfirewallproxy ftpproxy; do
        "${inside[@]}" "$tool" "-set${kind}state" "$service" off 3>&- &
        writers+=($!)
    done
    wait "${writers[@]}"
    for kind in webproxy securewebproxy socksfirewallproxy ftpproxy; do
        expect_proxy "-get$kind" No "$kind.test" 1
    done
    [[ $(grep -c 'Proxy=$' "$kio") == 4 && $(grep ProxyType "$kio") == ProxyType=0 ]]
}
