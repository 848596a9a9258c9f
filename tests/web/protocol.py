"""A JSON request-and-answer connection over a websocket, the shape that Chromium's DevTools protocol
and WebDriver BiDi share: each request carries a number, its answer carries the same number, and
events come in between. The page's console lines and uncaught exceptions are kept as they come;
what an error or a log entry looks like is each protocol's own (`_error_of`, `_event`)."""

import json
import time

import websocket


class Connection:
    def __init__(self, ws_url, timeout):
        self.ws = websocket.create_connection(ws_url, timeout=timeout, suppress_origin=True)
        self.next_id = 0
        self.log = []  # console lines of the page, in order
        self.errors = []  # uncaught exceptions of the page

    def close(self):
        self.ws.close()

    def _event(self, method, params):
        """Takes one event: a console line or an exception goes to `log` or `errors`."""
        raise NotImplementedError

    def _error_of(self, message):
        """The error text of an answer, or None when it succeeded."""
        raise NotImplementedError

    def _read(self, deadline):
        self.ws.settimeout(max(0.05, deadline - time.monotonic()))
        try:
            message = json.loads(self.ws.recv())
        except websocket.WebSocketTimeoutException:
            return None
        if message.get("method"):
            self._event(message["method"], message.get("params", {}))
        return message

    def send(self, method, timeout=60, **params):
        """The result of one request, taking the events that come before its answer."""
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            message = self._read(deadline)
            if message and message.get("id") == ident:
                error = self._error_of(message)
                if error is not None:
                    raise RuntimeError(f"{method}: {error}")
                return message.get("result", {})
        raise TimeoutError(f"{method}: no answer in {timeout} s")

    def pump(self, seconds):
        """Takes the page's events for `seconds`."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self._read(deadline)

    def wait_for_log(self, predicate, timeout):
        """The first console line (from any seen so far) that satisfies `predicate`, or None."""
        return first_line(self.log, predicate, timeout, self._read)


def first_line(lines, predicate, timeout, take):
    """The first of `lines` (a list that `take(deadline)` adds to) that satisfies `predicate`, or None
    after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    seen = 0
    while True:
        for line in lines[seen:]:
            if predicate(line):
                return line
        seen = len(lines)
        if time.monotonic() >= deadline:
            return None
        take(deadline)
