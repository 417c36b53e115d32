// e-mail hand-off
