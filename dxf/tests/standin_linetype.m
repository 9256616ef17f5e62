% The draw.linetype stand-in: dashes and description by name, case aside.
[d, t] = draw.linetype ('Dashed');
assert ({d, t}, {[0.5 -0.25], 'Dashed'});
[d, t] = draw.linetype ('continuous');
assert ({d, t}, {zeros(1, 0), 'Solid line'});
assert (draw.linetype ('DASHDOT'), [0.5 -0.25 0 -0.25]);
expect_error (@() draw.linetype ('BRICKS'), "draw.linetype: unknown linetype 'BRICKS'.");
expect_error (@() draw.linetype (5), 'draw.linetype: NAME must be a character vector.');
