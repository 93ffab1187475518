#!/usr/bin/env bash
# Runs the launcher executable through a real start-up, as scripts/demo does: the sample release
# published into a temporary download server, a devserver on 127.0.0.1 as the game's web server,
# a copy of the sample package pointing at it, a fresh data folder. The keys given are piped to
# the app's input. Checks the exit code and a line of the output. REPLIES names the sample
# reply set the devserver answers the version check with (default version-ok).
#   RunStartup.sh VEXIL PUBLISH DEVSERVER MODULES_DIR SOURCE_DIR KEYS EXPECT_RC EXPECT_REGEX [REPLIES]
set -euo pipefail
vexil=$1 publish=$2 devserver=$3 modules=$4 source=$5 keys=$6 expect_rc=$7 expect=$8 replies=${9:-version-ok}

work=$(mktemp -d "${TMPDIR:-/tmp}/vexil-startup-test.XXXXXX")
server_pid=""
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cp -r "$source/samples/package" "$work/package"
"$publish" --content "$source/samples/release" --modules "$modules" \
  --server-root "$work/server" --package "$work/package/Assets" --sub release >/dev/null

coproc DEVSERVER { exec "$devserver" --root "$work/server" --replies "$source/samples/replies/$replies" \
  --log "$work/requests.log"; }
server_pid=$DEVSERVER_PID
if ! read -r -t 30 line <&"${DEVSERVER[0]}" || [[ "$line" != "listening on "* ]]; then
  echo "RunStartup: the devserver did not start" >&2
  exit 1
fi
sed -i "s|http://127.0.0.1:8080|${line#listening on }|g" "$work/package/Assets/PackageInfo.json"

set +e
output=$(printf '%b' "$keys" | "$vexil" --package "$work/package" --data "$work/data" --max-seconds 60 2>&1)
rc=$?
set -e
if [[ "$rc" != "$expect_rc" ]]; then
  printf 'RunStartup: expected exit %s, got %s:\n%s\n' "$expect_rc" "$rc" "$output" >&2
  exit 1
fi
if ! grep -Eq "$expect" <<<"$output"; then
  printf 'RunStartup: the output lacks "%s":\n%s\n' "$expect" "$output" >&2
  exit 1
fi
echo "RunStartup: exit $rc as expected"
