#!/usr/bin/env bash
# Runs the hostile-peer stories with the match server, the hostile peers and the players each in a network namespace
# of its own, joined by veth pairs to a bridge in a fourth namespace, so that nothing of it touches the machine's own
# network. Needs root and iproute2; the namespaces are removed when it ends, however it ends.
#
#   bench/hostile/ns.sh HOSTILE_PEERS [STORY...]
#
# HOSTILE_PEERS is the built program (build/release/bin/hostile_peers). The stories, all by default:
#   keepalive-tcp keepalive-udp trickle-tcp large-tcp finish-tcp finish-udp
#
# Layout: hp-br holds the bridge br0; hp-srv (10.67.0.1/24), hp-atk (10.67.0.2/24) and hp-ply (10.67.0.3/24) each
# hold one end of a veth pair whose other end is on the bridge. Each story's output goes to a directory of its own
# under $OUT (default /tmp/hostile-ns).
set -euo pipefail

bin=$(realpath "${1:?usage: ns.sh HOSTILE_PEERS [STORY...]}")
shift
stories=("$@")
[ ${#stories[@]} -gt 0 ] || stories=(keepalive-tcp keepalive-udp trickle-tcp large-tcp finish-tcp finish-udp)
out=${OUT:-/tmp/hostile-ns}
port=${PORT:-47067}
server=10.67.0.1
names=(hp-srv hp-atk hp-ply)
spaces=(hp-br "${names[@]}")

children=()
cleanup() {
    for pid in "${children[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    for space in "${spaces[@]}"; do
        ip netns del "$space" 2>/dev/null || true
    done
}
trap cleanup EXIT

for space in "${spaces[@]}"; do
    if ip netns list | grep -qw "$space"; then
        echo "namespace $space is there already: remove it first (ip netns del $space)" >&2
        exit 1
    fi
done

ip netns add hp-br
ip -n hp-br link add br0 type bridge
ip -n hp-br link set br0 up
ip -n hp-br link set lo up
address=1
for space in "${names[@]}"; do
    ip netns add "$space"
    ip -n "$space" link add eth0 type veth peer name "$space" netns hp-br
    ip -n hp-br link set "$space" master br0 up
    ip -n "$space" addr add "10.67.0.$address/24" dev eth0
    ip -n "$space" link set eth0 up
    ip -n "$space" link set lo up
    address=$((address + 1))
done
# Room for hundreds of connections on each side.
ulimit -n "$(ulimit -Hn)"

run() { # SPACE LOG ARGS...: in the background, its pid in $last
    local space=$1 log=$2
    shift 2
    ip netns exec "$space" "$bin" "$@" >"$log" 2>&1 &
    last=$!
    children+=("$last")
}

# A player joins while N hostile peers ($PEERS, or 255 and 300 tricklers) are at it, 10 s after they began; it gives
# up after $JOIN_WAIT seconds (20).
join_story() {
    local dir=$1 kind=$2 count=$3 transport=$4 wait=${JOIN_WAIT:-20}
    run hp-srv "$dir/server.log" server "$transport" "$server" "$port" $((wait + 20))
    local srv=$last
    sleep 1
    run hp-atk "$dir/attack.log" attack "$kind" "$count" "$server" "$port" $((wait + 16))
    local atk=$last
    sleep 10
    ip netns exec hp-ply "$bin" player "$transport" "$server" "$port" "$wait" >"$dir/player.log" 2>&1 || true
    kill "$atk" "$srv" 2>/dev/null || true
    wait "$atk" "$srv" 2>/dev/null || true
}

# 500 peers each sending a frame of 4 MiB - 1 for 30 s, then a player, then the server's memory after they are gone.
large_story() {
    local dir=$1
    run hp-srv "$dir/server.log" server tcp "$server" "$port" 60
    local srv=$last
    sleep 1
    run hp-atk "$dir/attack.log" attack large 500 "$server" "$port" 30
    local atk=$last
    sleep 20
    ip netns exec hp-ply "$bin" player tcp "$server" "$port" 20 >"$dir/player.log" 2>&1 || true
    wait "$atk" 2>/dev/null || true
    sleep 20
    kill "$srv" 2>/dev/null || true
    wait "$srv" 2>/dev/null || true
}

# Two players: alpha finishes 10 s into the match and its program is killed 3 s later; bravo plays on and finishes
# at 25 s, and must be told the end.
finish_story() {
    local dir=$1 transport=$2
    run hp-srv "$dir/server.log" server "$transport" "$server" "$port" 60 2
    local srv=$last
    sleep 1
    run hp-ply "$dir/alpha.log" player "$transport" "$server" "$port" 50 alpha 10
    local alpha=$last
    run hp-ply "$dir/bravo.log" player "$transport" "$server" "$port" 35 bravo 25
    local bravo=$last
    # Killed 3 s after its finish, with no goodbye.
    while ! grep -q finished "$dir/alpha.log" 2>/dev/null; do
        sleep 0.1
        kill -0 "$alpha" 2>/dev/null || break
    done
    sleep 3
    kill -KILL "$alpha" 2>/dev/null || true
    echo "alpha killed" >>"$dir/alpha.log"
    wait "$bravo" 2>/dev/null || true
    kill "$srv" 2>/dev/null || true
    wait "$alpha" "$srv" 2>/dev/null || true
}

for story in "${stories[@]}"; do
    dir="$out/$story.$(date +%H%M%S)"
    mkdir -p "$dir"
    echo "== $story: $dir"
    case $story in
    keepalive-tcp) join_story "$dir" keepalive "${PEERS:-255}" tcp ;;
    keepalive-udp) join_story "$dir" udp "${PEERS:-255}" udp ;;
    trickle-tcp) join_story "$dir" trickle "${PEERS:-300}" tcp ;;
    large-tcp) large_story "$dir" ;;
    finish-tcp) finish_story "$dir" tcp ;;
    finish-udp) finish_story "$dir" udp ;;
    *)
        echo "no story $story" >&2
        exit 2
        ;;
    esac
    tail -n 3 "$dir"/*.log
done
