#!/bin/sh
# Runs the object check and expects it to refuse the object with a message
# containing the given text:
#   expect-check-failure.sh <check-script> <object> <entry> <text>
output=$("$1" "$2" "$3" 2>&1)
status=$?
echo "$output"
[ $status -ne 0 ] || { echo "expected the check to fail"; exit 1; }
case $output in
*"$4"*) exit 0 ;;
*) echo "expected a message containing: $4"; exit 1 ;;
esac
