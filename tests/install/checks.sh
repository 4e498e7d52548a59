# Sourced by the install tests: check DESCRIPTION COMMAND... runs the command and, when it fails,
# says which check failed; `failed` ends as 1 when any did.
failed=0
check() {
    if ! "${@:2}"; then
        echo "FAILED: $1"
        failed=1
    fi
}
