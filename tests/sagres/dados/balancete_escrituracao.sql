-- The chart's bookkeeping marks of the trial-balance references: every
-- account of the chart is kept, its title account too. The 2021 trial
-- balance sends the accounts kept, the later layouts the analytic ones
-- whatever their mark.
UPDATE CONPLA_TCE SET ESCRITURACAO = 'S';

COMMIT;
