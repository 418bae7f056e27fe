#!/usr/bin/env bash
# The commit-msg hook on a table of messages: each accepted or refused as the
# history rule says (subject of at most 72 characters, imperative, no full stop,
# a blank line before the body).
set -u
hook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() {
    local verdict=$1 message=$2
    printf '%b' "$message" >"$work/message"
    if "$hook" "$work/message" 2>"$work/said"; then got=accept; else got=refuse; fi
    if [ "$got" != "$verdict" ]; then
        echo "expected $verdict, got $got: $(printf '%b' "$message" | head -1)"
        cat "$work/said"
        failures=$((failures + 1))
    fi
}

long_subject="Refuse $(printf 'x%.0s' {1..66})" # 73 characters
expect accept "Add a commit-msg hook\n\nWhy and figures.\n"
expect accept "Refuse --interval 0\n# a comment git drops\n\nBody.\n"
expect accept "$(printf 'Refuse %065d' 0)\n" # 72 characters
expect accept "Embed the geoid grid\n"
expect accept "Pass the week to the writer\n"
expect accept "Focus the page on the fix\n"
expect accept "Merge branch 'house'\n"
expect accept "# only comments\n"
expect refuse "$long_subject\n"
expect refuse "Added a commit-msg hook\n"
expect refuse "Adding a commit-msg hook\n"
expect refuse "Adds a commit-msg hook\n"
expect refuse "report: fix the legend\n"
expect refuse "Fix the legend.\n"
expect refuse "Fix the legend\nno blank line before the body\n"

if [ "$failures" != 0 ]; then exit 1; fi
echo "commit-msg hook: every case as expected"
