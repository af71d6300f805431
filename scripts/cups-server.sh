# A throwaway CUPS server for the printing tests: its own configuration, spool and log in a
# temporary folder, listening on a loopback port only, with one raw queue "mzcf-pdf" whose
# backend writes each job's data (the PDF Qt sends) to a file of its own, job-<id>.pdf, and the
# number of copies the job asks for to job-<id>.copies. Sourced by test.sh; the tests find the
# server through CUPS_SERVER and the queue's output through MZCF_TEST_CUPS_OUT.

# The server's program folder: the system's helpers, and a backend "mzcfpdf" that copies the
# job to <folder of the device URI>/job-<id>.pdf (a raw queue with CUPS's own file device
# runs no program at all, so it would write nothing).
mzcf_cups_write_backend() {
    local bin="$1" part
    for part in daemon notifier filter cgi-bin monitor driver; do
        [ -e "/usr/lib/cups/$part" ] && ln -s "/usr/lib/cups/$part" "$bin/$part"
    done
    cat >"$bin/backend/mzcfpdf" <<'BACKEND'
#!/bin/sh
# Without arguments CUPS asks which devices this backend offers.
umask 022
[ $# -eq 0 ] && { echo 'direct mzcfpdf "Unknown" "Test PDF file"'; exit 0; }
out="${DEVICE_URI#mzcfpdf:}/job-$1"
# The copies the job asks for (the backend of a raw queue is the one to make them), beside it.
printf '%s\n' "$4" >"$out.copies"
if [ -n "$6" ]; then cat "$6" >"$out.part"; else cat >"$out.part"; fi && mv "$out.part" "$out.pdf"
BACKEND
    chmod 755 "$bin/backend/mzcfpdf"
}

# Call with the EXIT trap set first: a start that fails half-way is cleaned up too.
mzcf_cups_start() {
    MZCF_CUPS_DIR="$(mktemp -d /tmp/mzcf-cups.XXXXXX)"
    chmod 755 "$MZCF_CUPS_DIR"
    mkdir -p "$MZCF_CUPS_DIR"/{spool,cache,state,log,out,ppd,bin/backend}
    chmod 1777 "$MZCF_CUPS_DIR/out"
    mzcf_cups_write_backend "$MZCF_CUPS_DIR/bin"
    local port
    port="$(mzcf_pg_free_port)" || return 1
    local user=lp group=lp
    cat >"$MZCF_CUPS_DIR/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
MaxLogSize 0
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Location /admin>
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat >"$MZCF_CUPS_DIR/cups-files.conf" <<CONF
ServerBin $MZCF_CUPS_DIR/bin
ServerRoot $MZCF_CUPS_DIR
RequestRoot $MZCF_CUPS_DIR/spool
CacheDir $MZCF_CUPS_DIR/cache
StateDir $MZCF_CUPS_DIR/state
TempDir $MZCF_CUPS_DIR/spool
AccessLog $MZCF_CUPS_DIR/log/access_log
ErrorLog $MZCF_CUPS_DIR/log/error_log
PageLog $MZCF_CUPS_DIR/log/page_log
User $user
Group $group
SystemGroup root
CONF
    # In the foreground of a background job, so its process id is ours to stop.
    /usr/sbin/cupsd -f -c "$MZCF_CUPS_DIR/cupsd.conf" -s "$MZCF_CUPS_DIR/cups-files.conf" \
        >"$MZCF_CUPS_DIR/cupsd.out" 2>&1 &
    MZCF_CUPS_PID=$!
    export CUPS_SERVER="127.0.0.1:$port"
    local up=0
    for _ in $(seq 100); do
        if lpstat -r >/dev/null 2>&1; then up=1; break; fi
        kill -0 "$MZCF_CUPS_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ "$up" -ne 1 ]; then
        echo "The test CUPS server did not start on $CUPS_SERVER:" >&2
        cat "$MZCF_CUPS_DIR/cupsd.out" "$MZCF_CUPS_DIR/log/error_log" >&2 2>/dev/null
        return 1
    fi
    # A raw queue: the file holds exactly the job's data.
    lpadmin -p mzcf-pdf -E -v "mzcfpdf:$MZCF_CUPS_DIR/out" 2>"$MZCF_CUPS_DIR/lpadmin.err" || {
        cat "$MZCF_CUPS_DIR/lpadmin.err" >&2
        return 1
    }
    export MZCF_TEST_CUPS_QUEUE=mzcf-pdf
    export MZCF_TEST_CUPS_OUT="$MZCF_CUPS_DIR/out"
}

mzcf_cups_stop() {
    [ -n "${MZCF_CUPS_DIR:-}" ] || return 0
    if [ -n "${MZCF_CUPS_PID:-}" ]; then
        kill "$MZCF_CUPS_PID" 2>/dev/null || true
        wait "$MZCF_CUPS_PID" 2>/dev/null || true
    fi
    rm -rf "$MZCF_CUPS_DIR"
    unset MZCF_CUPS_DIR MZCF_CUPS_PID CUPS_SERVER MZCF_TEST_CUPS_QUEUE MZCF_TEST_CUPS_OUT
}
