# A throwaway PostgreSQL 15 cluster for the server tests: created in a temporary folder,
# listening on loopback only, run by the postgres user (the server refuses root), with a
# test-only ODBC data source for it. Sourced by test.sh.

PG_BIN=/usr/lib/postgresql/15/bin

# Writes $MZCF_PG_DIR/pgctl.sh, which runs pg_ctl on the cluster as its owner:
# "pgctl.sh start", "pgctl.sh restart -m fast", "pgctl.sh stop -m immediate".
mzcf_pg_write_ctl() {
    local ctl="$MZCF_PG_DIR/pgctl.sh"
    cat >"$ctl" <<CTL
#!/usr/bin/env bash
# The server's user cannot read every folder this may be called from.
cd "$MZCF_PG_DIR"
cmd=($PG_BIN/pg_ctl -D "$MZCF_PG_DIR/data" -l "$MZCF_PG_DIR/server.log" -w \\
     -o "-p $MZCF_PG_PORT -k $MZCF_PG_DIR -c listen_addresses=127.0.0.1 -c fsync=off" "\$@")
if [ "\$(id -u)" -eq 0 ]; then
    exec su postgres -s /bin/bash -c "\$(printf '%q ' "\${cmd[@]}")"
fi
exec "\${cmd[@]}"
CTL
    chmod 755 "$ctl"
}

# A loopback port nothing listens on, from 55000-59999.
mzcf_pg_free_port() {
    local port
    for _ in $(seq 100); do
        port=$(( 55000 + RANDOM % 5000 ))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    echo "No free port for the test PostgreSQL cluster" >&2
    return 1
}

# Call with "trap mzcf_pg_stop EXIT" set first: a start that fails half-way is cleaned up too.
mzcf_pg_start() {
    MZCF_PG_DIR="$(mktemp -d /tmp/mzcf-pg.XXXXXX)"
    chmod 755 "$MZCF_PG_DIR"
    MZCF_PG_PORT="${MZCF_PG_PORT:-$(mzcf_pg_free_port)}"
    mzcf_pg_write_ctl
    local owner=""
    [ "$(id -u)" -eq 0 ] && owner="su postgres -s /bin/bash -c" && chown postgres:postgres "$MZCF_PG_DIR"
    local init="$PG_BIN/initdb -D $MZCF_PG_DIR/data -U postgres -A trust -E UTF8 --locale=C.UTF-8"
    if [ -n "$owner" ]; then
        (cd "$MZCF_PG_DIR" && $owner "$init") >"$MZCF_PG_DIR/initdb.log" 2>&1
    else
        $init >"$MZCF_PG_DIR/initdb.log" 2>&1
    fi
    "$MZCF_PG_DIR/pgctl.sh" start >/dev/null
    "$PG_BIN/createdb" -h 127.0.0.1 -p "$MZCF_PG_PORT" -U postgres mzcf_test

    export ODBCSYSINI="$MZCF_PG_DIR"
    export ODBCINI="$MZCF_PG_DIR/odbc.ini"
    # The system's driver list, with psqlODBC's connection log off: Debian registers the driver
    # with CommLog=1, and the driver reads that switch from the list whatever a data source says
    # (a data source's CommLog=0 still leaves a file per process in /tmp).
    sed 's/^CommLog=1/CommLog=0/' /etc/odbcinst.ini >"$ODBCSYSINI/odbcinst.ini" 2>/dev/null || true
    cat >"$ODBCINI" <<INI
[mzcf_test_pg]
Driver=PostgreSQL Unicode
Servername=127.0.0.1
Port=$MZCF_PG_PORT
Database=mzcf_test
Username=postgres
Password=
CommLog=0
Debug=0
BoolsAsChar=0
UseServerSidePrepare=1
INI
    export MZCF_TEST_PG_DSN=mzcf_test_pg
    # Lets the reconnect tests restart the server between two statements.
    printf '#!/usr/bin/env bash\nexec "%s" restart -m fast >/dev/null\n' "$MZCF_PG_DIR/pgctl.sh" >"$MZCF_PG_DIR/restart.sh"
    chmod 755 "$MZCF_PG_DIR/restart.sh"
    export MZCF_TEST_PG_RESTART="$MZCF_PG_DIR/restart.sh"
    # Lets the server-fault tests stop the server and start it again: "$MZCF_TEST_PG_CTL stop -m fast".
    export MZCF_TEST_PG_CTL="$MZCF_PG_DIR/pgctl.sh"
    echo "PostgreSQL test cluster on 127.0.0.1:$MZCF_PG_PORT"
}

mzcf_pg_stop() {
    [ -n "${MZCF_PG_DIR:-}" ] || return 0
    "$MZCF_PG_DIR/pgctl.sh" stop -m immediate >/dev/null 2>&1 || true
    rm -rf "$MZCF_PG_DIR"
}
